#include "platform/MetalCompute.h"

#import <Metal/Metal.h>

#include "platform/Alert.h"

// Built without ARC: every object made by new/Create is released here.

namespace {

std::string describe(NSError* error)
{
    if (error == nil) {
        return "Unknown Metal error";
    }
    return [[error localizedDescription] UTF8String];
}

// NSAlert's default style, the failure as headline; the answer is not used.
void alertQueueFailure(const std::string& failure)
{
    huemill::platform::Alert alert;
    alert.caption = failure;
    alert.text = "ERROR.";
    alert.style = huemill::platform::AlertStyle::Warning;
    alert.buttons = {"Cancel", "Ok"};
    huemill::platform::runAlert(alert);
}

void copyFrame(const MetalLutJob& job, id<MTLCommandQueue> queue)
{
    id<MTLCommandBuffer> commands = [queue commandBuffer];
    commands.label = @"apply_lut";
    id<MTLBlitCommandEncoder> blit = [commands blitCommandEncoder];
    [blit copyFromBuffer:(id<MTLBuffer>)const_cast<void*>(job.input)
             sourceOffset:0
                 toBuffer:(id<MTLBuffer>)job.output
        destinationOffset:0
                     size:NSUInteger(job.width) * NSUInteger(job.height) * NSUInteger(job.components) * sizeof(float)];
    [blit endEncoding];
    [commands commit];
    [commands waitUntilCompleted];
}

void dispatch(const MetalLutJob& job, id<MTLDevice> device, id<MTLCommandQueue> queue,
              id<MTLComputePipelineState> pipeline)
{
    // The kernel reads no table without a LUT, but index 18 is still bound.
    const NSUInteger tableBytes = job.lutSize > 0
        ? NSUInteger(job.lutSize) * NSUInteger(job.lutSize) * NSUInteger(job.lutSize) * 4 * sizeof(float)
        : 0;
    id<MTLBuffer> table = tableBytes > 0
        ? [device newBufferWithBytes:job.table length:tableBytes options:MTLResourceStorageModeShared]
        : [device newBufferWithLength:4 * sizeof(float) options:MTLResourceStorageModeShared];

    id<MTLCommandBuffer> commands = [queue commandBuffer];
    commands.label = @"apply_lut";
    id<MTLComputeCommandEncoder> encoder = [commands computeCommandEncoder];
    [encoder setComputePipelineState:pipeline];

    const NSUInteger groupWidth = [pipeline threadExecutionWidth];
    const MTLSize threadsPerGroup = MTLSizeMake(groupWidth, 1, 1);
    const MTLSize groups =
        MTLSizeMake((NSUInteger(job.width) + groupWidth - 1) / groupWidth, NSUInteger(job.height), 1);

    [encoder setBuffer:(id<MTLBuffer>)const_cast<void*>(job.input) offset:0 atIndex:0];
    [encoder setBuffer:(id<MTLBuffer>)job.output offset:0 atIndex:8];
    [encoder setBytes:&job.width length:sizeof(int) atIndex:11];
    [encoder setBytes:&job.height length:sizeof(int) atIndex:12];
    [encoder setBytes:&job.lutSize length:sizeof(int) atIndex:13];
    [encoder setBytes:&job.blend length:sizeof(float) atIndex:14];
    [encoder setBytes:&job.inputRange0 length:sizeof(float) atIndex:15];
    [encoder setBytes:&job.inputRange1m0 length:sizeof(float) atIndex:16];
    [encoder setBytes:&job.components length:sizeof(int) atIndex:17];
    [encoder setBuffer:table offset:0 atIndex:18];

    [encoder dispatchThreadgroups:groups threadsPerThreadgroup:threadsPerGroup];
    [encoder endEncoding];
    [commands commit];
    [commands waitUntilCompleted];
    [table release];
}

} // namespace

std::string runMetalLutJob(const MetalLutJob& job)
{
    @autoreleasepool {
        id<MTLDevice> device = MTLCreateSystemDefaultDevice();
        if (device == nil) {
            return "Metal is not supported on this device";
        }
        std::string failure;
        id<MTLCommandQueue> queue = [device newCommandQueueWithMaxCommandBufferCount:1];
        if (queue == nil) {
            failure = "Unable to resever queue with max command buffer count";
        }

        MTLCompileOptions* options = [[MTLCompileOptions alloc] init];
        [options setFastMathEnabled:YES];
        NSError* error = nil;
        id<MTLLibrary> library = [device newLibraryWithSource:[NSString stringWithUTF8String:job.source]
                                                      options:options
                                                        error:&error];
        [options release];
        if (library == nil) {
            failure = describe(error);
            [queue release];
            [device release];
            return failure;
        }
        id<MTLFunction> function = [library newFunctionWithName:@"apply_lut"];
        if (function == nil) {
            [library release];
            [queue release];
            [device release];
            return "Failed to retrive kernel";
        }
        id<MTLComputePipelineState> pipeline = [device newComputePipelineStateWithFunction:function error:&error];
        if (pipeline == nil) {
            failure = describe(error);
            [function release];
            [library release];
            [queue release];
            [device release];
            return failure;
        }

        if (!failure.empty() && job.lutSize > 0) {
            alertQueueFailure(failure);
        }
        if (queue != nil && job.copyOnly) {
            copyFrame(job, queue);
        } else if (queue != nil) {
            dispatch(job, device, queue, pipeline);
        }

        [pipeline release];
        [function release];
        [library release];
        [queue release];
        [device release];
        return failure;
    }
}
